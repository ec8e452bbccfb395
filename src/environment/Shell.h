#pragma once
// What the environment asks of the operating system's shell and process services. Texts are
// UTF-8; folders come without a trailing separator.

#include <string>

namespace scholing {

class Shell {
public:
    virtual ~Shell() = default;

    // Asks the shell to perform verb ("Open") on the file, in a normal window. The outcome is
    // not reported and no message is shown, whatever happens.
    virtual void OpenDocument(const std::string& verb, const std::string& path) = 0;
    // Starts the program at this full path, without arguments, in a normal window. The path is
    // never searched for and passed quoted, so blanks in it stay part of it. Returns whether
    // the program started; a failure shows nothing.
    virtual bool StartProgram(const std::string& path) = 0;
    // Makes an existing top-level window of this class stay above all others without
    // activating, moving or resizing it. Returns whether such a window was found.
    virtual bool MakeTopmost(const std::string& windowClass) = 0;

    // The system's own calculator, and the euro calculator program of the current directory:
    // which programs these are, and how they start, is the system's. Errors go to the caller.
    virtual void StartSystemCalculator() = 0;
    virtual void StartEuroCalculator() = 0;

    // The folders raise an Error when the system cannot tell them.
    virtual std::string ExecutableFolder() = 0;  // of the running process, not of the library
    virtual std::string WindowsFolder() = 0;     // empty where the system has none
    virtual std::string CurrentDirectory() = 0;
    // Between a folder and a name in it.
    virtual char PathSeparator() const = 0;
};

}  // namespace scholing
