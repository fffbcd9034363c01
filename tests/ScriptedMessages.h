#pragma once

#include "controls/Messages.h"

#include <QStringList>

#include <deque>

namespace dz::test {

// Answers the program's questions from a script and records what it asked and reported.
class ScriptedMessages : public Messages {
public:
    ScriptedMessages() { previous_ = setMessages(this); }
    ~ScriptedMessages() override { setMessages(previous_); }

    std::deque<QMessageBox::StandardButton> answers;
    QStringList asked;    // "caption|text"
    QStringList errors;   // error box texts

    QMessageBox::StandardButton ask(QWidget *, const QString &text, const QString &caption, QMessageBox::Icon,
                                    QMessageBox::StandardButtons, QMessageBox::StandardButton defaultButton) override {
        asked << caption + QLatin1Char('|') + text;
        if (answers.empty()) return defaultButton;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void error(QWidget *, const QString &text) override { errors << text; }

private:
    Messages *previous_;
};

}  // namespace dz::test
