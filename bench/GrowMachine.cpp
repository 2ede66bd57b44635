// Writes a machine file a given number of times the size of another, for timing how a
// headless run grows with the file. The copy keeps every member of the original and repeats
// its drivers that have a GUID and its joysticks, each repeat with a GUID of its own (the
// first eight hex digits replaced by the repeat's number) and a joystick id of its own, so
// that the file stays valid. Written with two spaces of indentation; a factor of 1 rewrites
// the original in that form, so that the sizes compare.
//
// usage: grow_machine MACHINE_FILE FACTOR OUTPUT_FILE
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// The GUID with its first eight hex digits (after an optional brace) made the number's.
std::string NumberedGuid(const std::string& guid, long number) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(number));
    std::string numbered = guid;
    numbered.replace(guid.starts_with('{') ? 1 : 0, 8, digits);
    return numbered;
}

// Adds one repeat of the original's drivers that have a GUID and its joysticks to the machine.
void AddRepeat(const Json& original, Json& machine, long number) {
    if (original.contains("graphics")) {
        for (const Json& driver : original["graphics"]["drivers"]) {
            if (driver.contains("guid")) {
                Json copy = driver;
                copy["guid"] = NumberedGuid(driver["guid"], number);
                machine["graphics"]["drivers"].push_back(std::move(copy));
            }
        }
    }
    if (original.contains("input")) {
        for (const Json& device : original["input"]["devices"]) {
            if (device["type"] == "joystick") {
                Json copy = device;
                copy["guid"] = NumberedGuid(device["guid"], number);
                const Json& id = device.contains("id") ? device["id"] : device["name"];
                copy["id"] = id.get<std::string>() + " " + std::to_string(number);
                machine["input"]["devices"].push_back(std::move(copy));
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::atol(argv[2]) < 1) {
        std::fprintf(stderr, "usage: grow_machine MACHINE_FILE FACTOR OUTPUT_FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const Json original = Json::parse(
        std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, nullptr,
        false);
    if (original.is_discarded() || !original.is_object()) {
        std::fprintf(stderr, "grow_machine: %s is not a JSON object\n", argv[1]);
        return 1;
    }
    const long factor = std::atol(argv[2]);
    const auto size = static_cast<long>(original.dump(2).size());

    // The bytes one repeat adds, then as many repeats as make up the rest of the size.
    Json machine = original;
    AddRepeat(original, machine, 1);
    const auto repeatSize = static_cast<long>(machine.dump(2).size()) - size;
    if (repeatSize <= 0) {
        std::fprintf(stderr, "grow_machine: %s has no driver with a GUID and no joystick\n",
                     argv[1]);
        return 1;
    }
    machine = original;
    const long repeats = ((factor - 1) * size + repeatSize - 1) / repeatSize;
    for (long number = 1; number <= repeats; ++number) {
        AddRepeat(original, machine, number);
    }

    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << machine.dump(2) << '\n';
    if (!out.flush()) {
        std::fprintf(stderr, "grow_machine: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
