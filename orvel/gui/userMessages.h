#pragma once
// Messages for the user: a modal message box in the window, one line on standard error in a
// headless run, where no box may ever wait for an answer that nobody can give.
//
// A headless line reads "orvel: <subject>: <problem>", the subject being the file the message
// is about (or, when the caller names none, the file the run works on), the problem the
// message's text on one line.

#include <QString>

namespace orv {

enum class MessageLevel { Information, Warning, Critical };

// Shows the message, modal and without parent, with the single button OK; in a headless run
// prints it and returns at once. problem, when given, replaces the text in the printed line.
void showUserMessage(MessageLevel level, const QString& title, const QString& text,
                     const QString& subject = QString(), const QString& problem = QString());

// Switches headless runs on or off for the whole process; defaultSubject names the run's file.
void setHeadlessMessages(bool headless, const QString& defaultSubject = QString());
bool headlessMessages();
// How many messages were printed since the run went headless.
int headlessMessageCount();

}  // namespace orv
