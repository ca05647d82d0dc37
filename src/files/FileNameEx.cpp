#include "files/FileNameEx.h"

#include <iterator>
#include <vector>

#include "files/Limits.h"
#include "platform/TextFile.h"

namespace files {

namespace {

std::string& folderOverride()
{
    static std::string folder;
    return folder;
}

// "/" is this system's separator; "\" is accepted too so paths written the Windows way split alike.
bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string TFileNameEx::ProgramFolder()
{
    if (!folderOverride().empty()) return folderOverride();
    std::string folder = platform::executableFolder();
    return folder.empty() ? std::string("./") : folder;
}

void TFileNameEx::OverrideProgramFolder(const std::string& folder)
{
    std::string f = folder;
    while (f.size() > 1 && isSeparator(f.back()) && isSeparator(f[f.size() - 2])) f.pop_back();
    if (!f.empty() && !isSeparator(f.back())) f += '/';
    folderOverride() = f;
}

void TFileNameEx::ClearParts()
{
    DriveLetter.clear();
    DirPath.clear();
    BaseName.clear();
    Ext.clear();
}

void TFileNameEx::SetFolder(const std::string& path)
{
    ClearParts();
    if (path.empty()) return;
    if (isSeparator(path[0])) {
        DirPath = path;
        return;
    }
    DriveLetter = path.substr(0, 1);
    DirPath = path.size() > 2 ? path.substr(2) : std::string();
}

void TFileNameEx::SetFileName(const std::string& name)
{
    size_t b = 0, e = name.size();
    while (b < e && static_cast<unsigned char>(name[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(name[e - 1]) <= ' ') --e;
    if (b == e) return;
    const std::string n = name.substr(b, e - b);
    Ext = ExtOf(n);
    BaseName = BaseNameOf(n);
}

std::string TFileNameEx::FullName() const
{
    std::string s;
    if (!DriveLetter.empty()) s = DriveLetter + ":";
    return s + DirPath + BaseName + Ext;
}

int TFileNameEx::ExistsKind() const
{
    switch (platform::pathKind(FullName())) {
        case platform::PathKind::File:
            return 1;
        case platform::PathKind::Folder:
            return 2;
        default:
            return 0;
    }
}

std::string TFileNameEx::ExtOf(const std::string& name)
{
    for (size_t i = name.size(); i-- > 0;) {
        const char c = name[i];
        if (c == '.') return name.substr(i);
        if (isSeparator(c) || c == ':') break;
    }
    return {};
}

std::string TFileNameEx::BaseNameOf(const std::string& name)
{
    return name.substr(0, name.size() - ExtOf(name).size());
}

std::string DataFile(const std::string& name)
{
    TFileNameEx fn;
    fn.SetProgramFolder();
    fn.SetFileName(name);
    return fn.FullName();
}

int RemoveStrayTempFiles()
{
    return platform::removeStrayTempFiles(TFileNameEx::ProgramFolder(),
                                          std::vector<std::string>(std::begin(SavedFileNames), std::end(SavedFileNames)));
}

}  // namespace files
