// Sets the GNOME wallpaper through the default GSettings store of this process:
// desktop_gsettings_probe FILE STYLE. Exit 0 when the write took, 1 with the reason otherwise.
#include "desktops/gsettings_wallpaper.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    try {
        orvenda::GSettingsWallpaper gnome(orvenda::GnomeProfile());
        gnome.Set(argv[1], argv[2]);
        std::cout << "set\n";
        return 0;
    } catch (const std::exception& e) {
        std::cout << e.what() << '\n';
        return 1;
    }
}
