// The card loaders on any file: the card definitions ("svoystvakart.ini") and the card texts
// ("karti.txt"), and the shop list's line reading. A bad file ends in the program's error,
// never in a crash or a read out of bounds. The first byte chooses the reader.

#include "battle/cards.h"
#include "core/error.h"
#include "core/textfile.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const std::string fileName = "/tmp/zelluria-fuzz-cards-" + std::to_string(::getpid());
    {
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    }
    try {
        switch (data[0] % 3) {
        case 0: {
            zel::TCardCatalogue catalogue;
            zel::LoadCardCatalogue(catalogue, fileName);
            break;
        }
        case 1: {
            zel::TCardTexts texts;
            zel::LoadCardTexts(texts, fileName);
            break;
        }
        default:
            zel::ReadTextLines(fileName, true);
            break;
        }
    } catch (const zel::GameError&) {
    }
    return 0;
}
