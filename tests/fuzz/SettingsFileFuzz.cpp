// The settings file: any bytes read without harm, and what is written reads back the same.
#include "settings/RegFile.h"
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

using namespace vandrel;

namespace {

constexpr std::string_view kKey = "HKEY_CURRENT_USER\\Software\\Vandrel";

void expect(bool ok) {
    if (!ok) std::abort();
}

// A value as a read gives it back: a text ends at its first NUL.
RegData asRead(RegData data) {
    if (auto* text = std::get_if<std::string>(&data))
        text->resize(text->find('\0') == std::string::npos ? text->size() : text->find('\0'));
    return data;
}

void expectReadsBack(const RegValues& values) {
    const auto back = parseRegFile(formatRegFile(kKey, values), kKey);
    expect(back.has_value());
    expect(back->all().size() == values.all().size());
    for (size_t i = 0; i < values.all().size(); ++i) {
        expect(back->all()[i].first == values.all()[i].first);
        expect(back->all()[i].second == asRead(values.all()[i].second));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        // A file as it may lie on disk.
        const std::string text = in.ConsumeRemainingBytesAsString();
        if (auto values = parseRegFile(text, kKey)) expectReadsBack(*values);
        return 0;
    }
    // Values as the program may write them; a name is one line, as any a file can hold.
    RegValues values;
    while (in.remaining_bytes() > 0) {
        std::string name = in.ConsumeRandomLengthString(40);
        std::erase(name, '\n');
        switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0:
            values.set(name, in.ConsumeRandomLengthString(200));
            break;
        case 1:
            values.set(name, in.ConsumeIntegral<uint32_t>());
            break;
        default:
            values.set(name, in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 300)));
        }
    }
    expectReadsBack(values);
    return 0;
}
