/*
 * Decides once per run where the data files and help texts live, and builds full paths from a
 * folder and a file name. On its first call, folders() gathers facts about the executable's folder
 * and passes them to ChooseProgramFolders, then to PrepareDataFolder, whose notes wait for
 * TakeDataFolderNotes. A folder set by OverrideProgramFolder takes precedence in ProgramFolder and
 * HelpFolder, and folders() is then never run. TFileNameEx splits a folder into a drive letter and
 * DirPath and a name into base and extension, and FullName joins them again.
 */
#include "files/FileNameEx.h"

#include <iterator>
#include <utility>
#include <vector>

#include "files/Limits.h"
#include "platform/FileAside.h"
#include "platform/TextFile.h"
#include "platform/UserFolders.h"

namespace files {

namespace {

// While this is not empty it wins over the chosen folders, so nothing is created or copied.
std::string& folderOverride()
{
    static std::string folder;
    return folder;
}

std::string& helpFolderOverride()
{
    static std::string folder;
    return folder;
}

// Filled by the first folders() call and emptied by TakeDataFolderNotes.
std::vector<std::string>& folderNotes()
{
    static std::vector<std::string> notes;
    return notes;
}

// "/" is this system's separator; "\" is accepted too so paths written the Windows way split alike.
bool isSeparator(char c) { return c == '/' || c == '\\'; }

const TProgramFolders& folders()
{
    // A static local is initialised once, on the first call, so the data folder is made and files
    // are copied at that moment and never again.
    static const TProgramFolders chosen = [] {
        TFolderFacts facts;
        facts.ExeFolder = platform::executableFolder();
        // The fallback keeps the folder from ever being empty.
        if (facts.ExeFolder.empty()) facts.ExeFolder = "./";
        facts.ExeWritable = platform::folderWritable(facts.ExeFolder);
        const std::string share = InstalledShareFolder(facts.ExeFolder);
        facts.Installed = !share.empty() && platform::pathKind(share) == platform::PathKind::Folder;
        facts.ConfigFolder = platform::userConfigFolder();
        TProgramFolders f = ChooseProgramFolders(facts);
        // Made on first use; what went wrong is told once, at start (TakeDataFolderNotes).
        folderNotes() = PrepareDataFolder(facts, f);
        return f;
    }();
    return chosen;
}

}  // namespace

TProgramFolders ChooseProgramFolders(const TFolderFacts& facts)
{
    // Both start at the executable's folder; e.g. Installed, ExeFolder "/usr/bin/" and
    // ConfigFolder "/home/u/.config/" give Help "/usr/share/plovenix/" and Data
    // "/home/u/.config/plovenix/". With no configuration folder, Data stays beside the executable.
    TProgramFolders f{facts.ExeFolder, facts.ExeFolder};
    if (facts.Installed) f.Help = InstalledShareFolder(facts.ExeFolder);
    if ((facts.Installed || !facts.ExeWritable) && !facts.ConfigFolder.empty())
        f.Data = facts.ConfigFolder + "plovenix/";
    return f;
}

std::vector<std::string> PrepareDataFolder(const TFolderFacts& facts, const TProgramFolders& f)
{
    // Data in the executable's folder means there is nothing to make or copy.
    if (f.Data == facts.ExeFolder) return {};
    // Checked before makeFolders, so a folder that existed before this run is told apart from one
    // made now.
    const bool isNew = platform::pathKind(f.Data) != platform::PathKind::Folder;
    std::string why;
    if (!platform::makeFolders(f.Data, why))
        return {"フォルダ " + f.Data + " を作成できません — " + why + "\n設定とタイマーは保存できません。"};
    // An installed copy never had files of its own beside it; an existing data folder holds the
    // user's newer files already.
    if (facts.Installed || !isNew) return {};
    std::string copied;
    std::vector<std::string> notes;
    // A failing copy adds its message and the remaining files are still tried.
    for (const char* name : SavedFileNames) {
        const std::string from = facts.ExeFolder + name;
        if (platform::pathKind(from) != platform::PathKind::File) continue;
        try {
            platform::copyFile(from, f.Data + name);
            copied += std::string(copied.empty() ? "" : ", ") + name;
        } catch (const std::exception& e) {
            notes.push_back(e.what());
        }
    }
    // The summary goes first, ahead of any copy errors.
    if (!copied.empty())
        notes.insert(notes.begin(), "フォルダ " + facts.ExeFolder + " には書き込めないため、" + copied + " を " +
                                        f.Data + " にコピーしました。\nこれからはこちらに保存します。");
    return notes;
}

std::vector<std::string> TakeDataFolderNotes()
{
    // Returning here keeps folders() from running, so an override never creates the configuration
    // folder.
    if (!folderOverride().empty()) return {};
    (void)folders();
    // The exchange leaves the notes empty, so a second call gives none.
    return std::exchange(folderNotes(), {});
}

std::string InstalledShareFolder(const std::string& exeFolder)
{
    static const std::string bin = "/bin/";
    // e.g. "/usr/bin/" becomes "/usr" + "/share/plovenix/"; "/opt/app/" does not end in "/bin/"
    // and gives "".
    if (exeFolder.size() < bin.size() || exeFolder.compare(exeFolder.size() - bin.size(), bin.size(), bin) != 0)
        return {};
    return exeFolder.substr(0, exeFolder.size() - bin.size()) + "/share/plovenix/";
}

std::string TFileNameEx::ProgramFolder()
{
    if (!folderOverride().empty()) return folderOverride();
    return folders().Data;
}

std::string TFileNameEx::HelpFolder()
{
    // The help override counts only when one was given; otherwise help is read from the override
    // folder too.
    if (!folderOverride().empty()) return helpFolderOverride().empty() ? folderOverride() : helpFolderOverride();
    return folders().Help;
}

void TFileNameEx::OverrideProgramFolder(const std::string& folder, const std::string& helpFolder)
{
    const auto folderText = [](std::string f) {
        while (f.size() > 1 && isSeparator(f.back()) && isSeparator(f[f.size() - 2])) f.pop_back();
        if (!f.empty() && !isSeparator(f.back())) f += '/';
        return f;
    };
    folderOverride() = folderText(folder);
    // An empty folder clears both overrides, which brings back the chosen folders.
    helpFolderOverride() = folder.empty() ? std::string() : folderText(helpFolder);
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
    // e.g. "C:\data\" gives DriveLetter "C" and DirPath "\data\"; substr(2) skips the letter and
    // the colon.
    DriveLetter = path.substr(0, 1);
    DirPath = path.size() > 2 ? path.substr(2) : std::string();
}

void TFileNameEx::SetFileName(const std::string& name)
{
    // Bytes up to ' ' are stripped; the unsigned cast keeps UTF-8 bytes, which would be negative
    // as plain char.
    size_t b = 0, e = name.size();
    while (b < e && static_cast<unsigned char>(name[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(name[e - 1]) <= ' ') --e;
    // An all-blank name leaves BaseName and Ext as they were.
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
    // The scan runs from the end and stops at a separator or colon, so a dot in a folder name is
    // never taken: "Timer.dat" gives ".dat", "x.tar.gz" gives ".gz", and "a.b/c" gives "".
    for (size_t i = name.size(); i-- > 0;) {
        const char c = name[i];
        if (c == '.') return name.substr(i);
        if (isSeparator(c) || c == ':') break;
    }
    return {};
}

std::string TFileNameEx::BaseNameOf(const std::string& name)
{
    // e.g. "Memo.dat" gives "Memo"; ".ini" gives an empty base.
    return name.substr(0, name.size() - ExtOf(name).size());
}

std::string DataFile(const std::string& name)
{
    TFileNameEx fn;
    // A fresh record on every call, so a later OverrideProgramFolder takes effect.
    fn.SetProgramFolder();
    fn.SetFileName(name);
    return fn.FullName();
}

int RemoveStrayTempFiles()
{
    // The saved names are handed over as a vector copied from the fixed array.
    return platform::removeStrayTempFiles(TFileNameEx::ProgramFolder(),
                                          std::vector<std::string>(std::begin(SavedFileNames), std::end(SavedFileNames)));
}

}  // namespace files
