#pragma once

#include <QUrl>

#include <functional>

namespace dz::shell {

// Opens a document or web address with the desktop's own program; whether that worked is not
// reported, as nothing in the program acts on it.
void open(const QUrl &url);

using Opener = std::function<void(const QUrl &)>;
// Replaces the desktop (tests record the addresses instead); an empty opener restores it.
// Returns the opener it replaces.
Opener setOpener(Opener opener);

}  // namespace dz::shell
