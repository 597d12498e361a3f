#pragma once

class Prompter;
class QMenuBar;
class QWidget;

// "Wszystkie skróty": every shortcut of the program in one window, read from the menus as
// they are when it opens, then the keys and mouse gestures that no menu item carries.
// Shown modally through the prompter.
void showAllShortcuts(const QMenuBar &menus, Prompter &prompter, QWidget *parent);
