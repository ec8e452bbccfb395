/*
 * Appends the events of a call to a text file, one line each. MessageBox and Answer put their line
 * together from fixed words and hand it to Write, through which everything reaches the file.
 */
#include "forms/Transcript.h"

#include "base/Errors.h"
#include "base/Windows1252.h"

namespace scholing {

Transcript::Transcript(const std::string& path)
{
    FileProblem problem = FileProblem::None;
    file_ = RegularFile::Open(path, RegularFile::Mode::Append, problem);
    // Past this check file_ is set for the object's whole life, so Write uses it without testing.
    if (!file_) throw Error("Kan transcript " + path + " niet openen");
}

void Transcript::Write(const std::string& line)
{
    // The transcript is UTF-8 text: what is not, as a script's own misspelt name in a message,
    // is written as U+FFFD.
    std::string text;
    for (const char32_t c : Utf8ToCodePoints(line)) text += CodePointToUtf8(c);
    text += '\n';
    file_->Write(text);
}

void Transcript::MessageBox(const std::string& text, MessageIcon icon, MessageButtons buttons)
{
    // A line break in the text would split the entry over two lines, so it becomes a backslash and
    // an n; carriage returns are dropped, which makes CR LF a single \n.
    std::string escaped;
    for (char c : text) {
        if (c == '\n') {
            escaped += "\\n";
        } else if (c != '\r') {
            escaped += c;
        }
    }
    Write("messagebox " + IconName(icon) + " " + ButtonsName(buttons) + " " + escaped);
}

void Transcript::Answer(MessageAnswer answer)
{
    Write("answer " + AnswerName(answer));
}

std::string Transcript::IconName(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error: return "error";
    case MessageIcon::Warning: return "warning";
    case MessageIcon::Question: return "question";
    case MessageIcon::Information: return "information";
    }
    // Reached only for a value outside the four enumerators.
    return "error";
}

std::string Transcript::ButtonsName(MessageButtons buttons)
{
    return buttons == MessageButtons::OkCancel ? "OKCancel" : "OK";
}

std::string Transcript::AnswerName(MessageAnswer answer)
{
    return answer == MessageAnswer::Cancel ? "Cancel" : "OK";
}

}  // namespace scholing
