// crestline_manual VERSION DATE OUT: writes the manual page for --help's text to OUT.
#include <fstream>
#include <iostream>

#include "manual_page.h"
#include "usage_text.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: crestline_manual VERSION DATE OUT\n";
        return 2;
    }
    std::ofstream out(argv[3], std::ios::binary);
    out << crestline::manualPage(crestline::usage(), argv[1], argv[2]);
    if (!out.flush()) {
        std::cerr << "crestline_manual: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
