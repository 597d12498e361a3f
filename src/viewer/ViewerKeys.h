#pragma once

#include <QKeyCombination>

#include <span>

// The viewer's commands beyond the zoom steps and the Alt+arrows, each with its key. The
// keys work wherever the focus is in the main window; the list of all shortcuts reads them
// here, together with the mouse gestures below.
enum class ViewerCommand {
    FitPage,
    FitWidth,
    ActualSize,
    TurnLeft,
    TurnRight,
    ToggleRuler,
    RulerDown,
    RulerUp,
    Brighter,
    Darker,
    MoreContrast,
    LessContrast,
    GammaUp,
    GammaDown,
    Negative,
    Greyscale,
    ResetImage,
};

struct ViewerKey {
    ViewerCommand command;
    QKeyCombination keys;
    const char *name;       // the menu item's text, UTF-8
    const char *objectName; // of the action
};
std::span<const ViewerKey> viewerKeys();
const ViewerKey &viewerKey(ViewerCommand command);

// What the mouse does over the scan view, both texts UTF-8 and Polish.
struct ViewerGesture {
    const char *gesture;
    const char *description;
};
std::span<const ViewerGesture> viewerGestures();
