/* A resource-only library for the icon tests: icons 0, 1 and 2 are red, green
   and blue. */
int nb_test_icons_marker;
