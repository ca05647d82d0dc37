#pragma once
// The full path of a data file: every file the program keeps lives in one folder, the program
// folder. That is the folder of the executable when it is writable (a portable copy, or the
// build folder); for an installed copy, or one in a folder it may not write, it is the user's
// "plovenix" configuration folder, made on first use. A record is made empty, filled with
// SetProgramFolder and SetFileName, read with FullName and dropped at the end of the operation
// that needed it:
//
//     files::TFileNameEx fn;
//     fn.SetProgramFolder();
//     fn.SetFileName("Timer.dat");
//     if (fn.ExistsKind() == 1) ... fn.FullName() ...
#include <string>
#include <vector>

namespace files {

// What decides where the program keeps its files.
struct TFolderFacts {
    std::string ExeFolder;     // the folder of the executable, ending in "/"
    bool ExeWritable = false;  // the program may write there
    bool Installed = false;    // ExeFolder is <prefix>/bin/ beside an existing <prefix>/share/plovenix/
    std::string ConfigFolder;  // the user's configuration folder ending in "/", or empty when there is none
};

struct TProgramFolders {
    std::string Data;  // where the settings, timer list, memo and drive list are kept
    std::string Help;  // where Readme.txt and History.txt are read
};

// An installed copy (even one that root could write beside) and a copy in a folder it may not
// write keep their data in ConfigFolder + "plovenix/"; an installed copy reads its help texts
// from <prefix>/share/plovenix/. Everything else stays beside the executable, as does
// everything when there is no configuration folder at all.
TProgramFolders ChooseProgramFolders(const TFolderFacts& facts);
// Sets up the data folder chosen for facts: a folder other than the executable's is made (with
// its parents). A copy that keeps its data elsewhere only because its own folder cannot be
// written takes the data files found beside the executable into a data folder it has just made,
// once, so the user's settings and timers carry over. Returns what the user should be told: the
// folder that could not be made and why, or which files were copied from where; empty when
// there is nothing to tell.
std::vector<std::string> PrepareDataFolder(const TFolderFacts& facts, const TProgramFolders& f);
// The notes of PrepareDataFolder for the program folder of this run, once: later calls give none.
// Nothing when a test chose the folder (TFileNameEx::OverrideProgramFolder).
std::vector<std::string> TakeDataFolderNotes();

// "<prefix>/share/plovenix/" for the executable folder "<prefix>/bin/"; empty for a folder not
// named bin.
std::string InstalledShareFolder(const std::string& exeFolder);

class TFileNameEx {
public:
    std::string DriveLetter;  // one letter, or empty for a folder without a drive prefix (always here)
    std::string DirPath;      // the folder below the drive, ending in a separator when set from the program folder
    std::string BaseName;     // the file name without its extension
    std::string Ext;          // the extension with its dot, or empty

    // The folder of the data files (ChooseProgramFolders for this run, decided once), ending in
    // exactly one "/". A configuration folder chosen is created here when missing. Never fails.
    static std::string ProgramFolder();
    // The folder of the help texts, ending in "/".
    static std::string HelpFolder();
    // Makes ProgramFolder and HelpFolder give folder instead (a "/" is added when missing), or
    // HelpFolder give helpFolder when that is not empty; an empty folder restores the folders
    // chosen for the executable. For tests.
    static void OverrideProgramFolder(const std::string& folder, const std::string& helpFolder = {});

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
