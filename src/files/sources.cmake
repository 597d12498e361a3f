# Sources of files/: logic files go to wpisownik_logic, widget files to wpisownik_widgets.
