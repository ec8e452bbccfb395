#pragma once
// The transcript of a call: one line per message box, answer, caption change and page change,
// appended to a file in the order they happen and flushed at once, so a crash loses nothing.
//
//   messagebox ICON BUTTONS TEXT   ICON error|warning|question|information, BUTTONS OK|OKCancel,
//                                  line breaks in TEXT written as \n
//   answer OK|Cancel
//   caption TEXT
//   page N
//   playback-ended-open            the close at the end of a script was refused

#include <memory>
#include <string>

#include "base/MessageBoxService.h"
#include "base/RegularFile.h"

namespace scholing {

class Transcript {
public:
    // Raises Error when the file cannot be opened for appending or is no regular file.
    explicit Transcript(const std::string& path);

    void Write(const std::string& line);
    void MessageBox(const std::string& text, MessageIcon icon, MessageButtons buttons);
    void Answer(MessageAnswer answer);

    static std::string IconName(MessageIcon icon);
    static std::string ButtonsName(MessageButtons buttons);
    static std::string AnswerName(MessageAnswer answer);

private:
    std::unique_ptr<RegularFile> file_;
};

}  // namespace scholing
