// Test helper: writes every argument after the first, NUL-separated, to the file named by the
// first, so a test can see exactly what a spawned program received.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string out = argv[1];
    const std::string temporary = out + ".partial";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return 3;
    for (int i = 2; i < argc; ++i) {
        std::fputs(argv[i], file);
        std::fputc('\0', file);
    }
    std::fclose(file);
    return std::rename(temporary.c_str(), out.c_str()) == 0 ? 0 : 4;
}
