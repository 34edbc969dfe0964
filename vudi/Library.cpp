// The application library libvudi.so: every system folder linked whole, so a
// host program that loads it finds the entry RODIVIZ (app/Rodiviz.h) and the
// process-wide store it declares its variables in, and the entry VUDIHELP
// that shows the help window by itself.
