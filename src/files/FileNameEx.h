#pragma once
// The full path of a data file: every file the program keeps lives in the folder of its
// executable. A record is made empty, filled with SetProgramFolder and SetFileName, read with
// FullName and dropped at the end of the operation that needed it:
//
//     files::TFileNameEx fn;
//     fn.SetProgramFolder();
//     fn.SetFileName("Timer.dat");
//     if (fn.ExistsKind() == 1) ... fn.FullName() ...
#include <string>

namespace files {

class TFileNameEx {
public:
    std::string DriveLetter;  // one letter, or empty for a folder without a drive prefix (always here)
    std::string DirPath;      // the folder below the drive, ending in a separator when set from the program folder
    std::string BaseName;     // the file name without its extension
    std::string Ext;          // the extension with its dot, or empty

    // The folder of the running executable, ending in exactly one "/". Never fails.
    static std::string ProgramFolder();
    // Makes ProgramFolder give folder instead (a "/" is added when missing); an empty text
    // restores the executable's folder. For tests and for running from a build tree.
    static void OverrideProgramFolder(const std::string& folder);

    // Empties all four fields.
    void ClearParts();
    // Splits a folder path: a path starting with a separator has no drive letter and is all
    // DirPath; otherwise the first character is the drive letter and DirPath starts after the
    // colon. BaseName and Ext become empty; an empty path leaves everything empty.
    void SetFolder(const std::string& path);
    void SetProgramFolder() { SetFolder(ProgramFolder()); }
    // Sets BaseName and Ext from a name stripped of surrounding blanks and control characters;
    // an empty result changes nothing.
    void SetFileName(const std::string& name);
    // Drive prefix ("C:" or nothing), DirPath, BaseName and Ext, with no separator added.
    std::string FullName() const;
    // 1 when FullName is an existing file, else 2 when it is an existing folder, else 0.
    int ExistsKind() const;

    // The extension of a name from its last dot, when that dot comes after the last separator
    // and any drive colon; empty otherwise.
    static std::string ExtOf(const std::string& name);
    // The name with ExtOf cut off its end.
    static std::string BaseNameOf(const std::string& name);
};

// The full path of a data file in the program folder, e.g. DataFile("Memo.dat").
std::string DataFile(const std::string& name);

}  // namespace files
