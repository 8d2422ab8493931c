// For now the program only loads and saves its settings and clear flags in the working
// directory; the application proper comes later.

#include "config/ClearFlag.h"
#include "config/Config.h"

int main()
{
    trenzel::Config config;
    config.load();
    trenzel::ClearFlag clearFlag;
    clearFlag.load();
    config.save();
    clearFlag.save();
    return 0;
}
