#pragma once

#include "controls/Messages.h"
#include "data/EngineError.h"

#include <QWidget>

#include <exception>
#include <functional>

namespace dz {

// Runs a command and shows what it raised in the error box: the handler boundary. Exceptions must
// never unwind through Qt's event loop, so every handler is connected through this.
template <typename F>
void guarded(QWidget *owner, F &&command) {
    try {
        std::invoke(std::forward<F>(command));
    } catch (const EngineError &e) {
        showError(e.message(), owner);
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()), owner);
    }
}

// A slot for connect(): `connect(button, &QPushButton::clicked, this, handler(this, &TForm1::Foo))`.
template <typename W>
auto handler(W *window, void (W::*method)()) {
    return [window, method] { guarded(window, [&] { (window->*method)(); }); };
}

}  // namespace dz
