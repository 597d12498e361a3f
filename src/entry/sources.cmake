# Sources of entry/: logic files go to wpisownik_logic, widget files to wpisownik_widgets.
