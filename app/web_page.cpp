// Writes the site's page and style sheet with the window in them, from its table and the state
// its Load leaves, so that the page shows the window before the program has loaded:
//   pelmora_page PAGE STYLE FLOW_STYLE OUT_PAGE OUT_STYLE
// PAGE holds the line <!-- window --> where the window goes; FLOW_STYLE is the style of a
// window that flows in rows, which applies where the window does not fit.

#include "forms/web/page/PageForm.h"
#include "ui/frmMain.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

std::optional<std::string> read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool write(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 6) {
        std::cerr << "usage: pelmora_page PAGE STYLE FLOW_STYLE OUT_PAGE OUT_STYLE\n";
        return 2;
    }
    frmMain window;
    window.Show();
    const auto* form = forms::web::page::PageForm::Current();
    auto page = read(argv[1]);
    const auto style = read(argv[2]);
    const auto flow = read(argv[3]);
    if (!form || !page || !style || !flow) {
        std::cerr << "pelmora_page: cannot read " << argv[1] << ", " << argv[2] << " or " << argv[3]
                  << "\n";
        return 1;
    }
    const std::string marker = "<!-- window -->\n";
    const auto at = page->find(marker);
    if (at == std::string::npos) {
        std::cerr << "pelmora_page: no line <!-- window --> in " << argv[1] << "\n";
        return 1;
    }
    page->replace(at, marker.size(), form->Markup());
    if (!write(argv[4], *page) || !write(argv[5], *style + form->Style(*flow))) {
        std::cerr << "pelmora_page: cannot write " << argv[4] << " or " << argv[5] << "\n";
        return 1;
    }
    return 0;
}
