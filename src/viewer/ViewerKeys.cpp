/*
 * Keeps two constant tables, the commands with their keys and texts and the mouse gestures with
 * their descriptions, and hands them out without copying. The command table must follow the order
 * of the ViewerCommand values, because viewerKey uses the value as an index; a compile-time check
 * holds it to that. The returned spans and references point into static storage, so callers may
 * keep them.
 */
#include "viewer/ViewerKeys.h"

#include <array>

namespace {

// Alt with letters that are no base of a Polish letter (a, c, e, l, n, o, s, x, z), which
// some keyboards type with Alt.
constexpr std::array kKeys{
    ViewerKey{ViewerCommand::FitPage, Qt::ALT | Qt::Key_0, "Cała strona", "fitPage"},
    ViewerKey{ViewerCommand::FitWidth, Qt::ALT | Qt::Key_9, "Szerokość strony", "fitWidth"},
    ViewerKey{ViewerCommand::ActualSize, Qt::ALT | Qt::Key_1, "Skala 1:1", "actualSize"},
    ViewerKey{ViewerCommand::TurnLeft, Qt::ALT | Qt::Key_BracketLeft, "Obróć w lewo", "turnLeft"},
    ViewerKey{ViewerCommand::TurnRight, Qt::ALT | Qt::Key_BracketRight, "Obróć w prawo",
              "turnRight"},
    ViewerKey{ViewerCommand::ToggleRuler, Qt::ALT | Qt::Key_M, "Linijka", "toggleRuler"},
    ViewerKey{ViewerCommand::RulerDown, Qt::ALT | Qt::Key_PageDown, "Linijka o wiersz niżej",
              "rulerDown"},
    ViewerKey{ViewerCommand::RulerUp, Qt::ALT | Qt::Key_PageUp, "Linijka o wiersz wyżej",
              "rulerUp"},
    ViewerKey{ViewerCommand::Brighter, Qt::ALT | Qt::Key_J, "Jaśniej", "brighter"},
    ViewerKey{ViewerCommand::Darker, Qt::ALT | Qt::SHIFT | Qt::Key_J, "Ciemniej", "darker"},
    ViewerKey{ViewerCommand::MoreContrast, Qt::ALT | Qt::Key_K, "Więcej kontrastu", "moreContrast"},
    ViewerKey{ViewerCommand::LessContrast, Qt::ALT | Qt::SHIFT | Qt::Key_K, "Mniej kontrastu",
              "lessContrast"},
    ViewerKey{ViewerCommand::GammaUp, Qt::ALT | Qt::Key_G, "Gamma w górę", "gammaUp"},
    ViewerKey{ViewerCommand::GammaDown, Qt::ALT | Qt::SHIFT | Qt::Key_G, "Gamma w dół",
              "gammaDown"},
    ViewerKey{ViewerCommand::Negative, Qt::ALT | Qt::Key_I, "Negatyw", "negative"},
    ViewerKey{ViewerCommand::Greyscale, Qt::ALT | Qt::Key_W, "Odcienie szarości", "greyscale"},
    ViewerKey{ViewerCommand::ResetImage, Qt::ALT | Qt::Key_P, "Przywróć obraz", "resetImage"},
};

// viewerKey() finds a command's key by its place.
constexpr bool inCommandOrder()
{
    // TurnRight has the value 4 and must therefore be the fifth entry. A swapped or doubled entry
    // stops the build. The loop covers the entries that are present, so a command added at the end
    // of the enum needs its entry added here by hand.
    for (size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i].command != ViewerCommand(i))
            return false;
    return true;
}
static_assert(inCommandOrder());

// Nothing looks a gesture up by its place, so these may be reordered freely; callers get them in
// this order.
constexpr std::array kGestures{
    ViewerGesture{"Kółko myszy", "przesuwanie zdjęcia w górę i w dół"},
    ViewerGesture{"Shift + kółko myszy", "przesuwanie zdjęcia w lewo i w prawo"},
    ViewerGesture{"Ctrl + kółko myszy", "powiększanie/pomniejszanie wokół wskaźnika"},
    ViewerGesture{"Przeciągnięcie myszą", "przesuwanie zdjęcia"},
    ViewerGesture{"Shift + kliknięcie", "linijka w miejscu kliknięcia"},
    ViewerGesture{"Shift + przeciągnięcie", "linijka od miejsca do miejsca (jej wysokość)"},
};

} // namespace

std::span<const ViewerKey> viewerKeys()
{
    return kKeys;
}

const ViewerKey &viewerKey(ViewerCommand command)
{
    // The index is not checked at run time: the command has to be one that has an entry in the
    // table.
    return kKeys[size_t(command)];
}

std::span<const ViewerGesture> viewerGestures()
{
    return kGestures;
}
