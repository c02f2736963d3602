#pragma once

#include <QString>
#include <exception>

#include "core/common/error.h"
#include "core/io/score_extension.h"

namespace pirukado {

// The interface's sentence for a failure, in the interface's language: the kind and data
// that the core gives are worded here, never the core's English. Every text goes through
// the translation context "ErrorText".
QString ErrorText(const Error& error);
// The same for any exception that reaches a command's boundary.
QString ErrorText(const std::exception& failure);
// The system's reason for an errno value, in the interface's language.
QString SystemReasonText(int errnum);
// The one sentence that says which stored parts of a score file were left out.
QString ScoreFileNoteText(const ScoreFileNote& note);
// The program's fixed message for a file that is not a score file.
QString BadScoreFileText();

// How a failure is shown: a file or value the program refuses comes with a warning, a
// command it could not carry out (a write, the clipboard, memory) with an error.
enum class FailureWeight { Refused, Failed };
FailureWeight WeightOf(const std::exception& failure);

}  // namespace pirukado
