/*
 * Routes every URL through a replaceable static opener, and falls back to QDesktopServices while
 * none is installed.
 */
#include "platform/ShellOpen.h"

#include <QDesktopServices>

namespace dz::shell {

namespace {
Opener &installed() {
    static Opener opener;
    return opener;
}
}  // namespace

void open(const QUrl &url) {
    if (installed()) installed()(url);
    else QDesktopServices::openUrl(url);
}

Opener setOpener(Opener opener) {
    Opener previous = std::move(installed());
    installed() = std::move(opener);
    return previous;
}

}  // namespace dz::shell
