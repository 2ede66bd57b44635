// The floor for a headless run on a machine file: read the file and parse it with
// nlohmann::json, nothing else. scripts/bench.sh compares Config's headless OK path with it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: parse_only MACHINE_FILE\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file && !file.eof()) {
        std::fprintf(stderr, "parse_only: cannot read %s\n", argv[1]);
        return 1;
    }
    const nlohmann::json machine = nlohmann::json::parse(text, nullptr, false);
    if (machine.is_discarded() || !machine.is_object()) {
        std::fprintf(stderr, "parse_only: %s is not a JSON object\n", argv[1]);
        return 1;
    }
    return 0;
}
