// The account file readers on any file: profile, deck and inventory (each also through the
// check a download must pass), and the file of pending uploads. A bad file ends in the
// program's error, never in a crash; an inventory always keeps its ";". The first byte
// chooses the reader.

#include "account/pending.h"
#include "account/profilefiles.h"
#include "account/transfer.h"
#include "core/error.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const std::string fileName = "/tmp/zelluria-fuzz-account-" + std::to_string(::getpid());
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    {
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
    }
    try {
        switch (data[0] % 4) {
        case 0: {
            zel::TProfile profile;
            zel::ReadProfileFile(profile, fileName);
            zel::CheckRecordFile(zel::AccountRecord::Profile, fileName);
            break;
        }
        case 1: {
            zel::TKoloda deck;
            zel::ReadDeckFile(deck, fileName);
            zel::CheckRecordFile(zel::AccountRecord::Deck, fileName);
            break;
        }
        case 2: {
            zel::TInventory inventory;
            zel::ReadInventoryFile(inventory, fileName);
            if (std::find(inventory.begin(), inventory.end(), zel::kInventoryTerminator) == inventory.end()) {
                __builtin_trap();
            }
            zel::CheckRecordFile(zel::AccountRecord::Inventory, fileName);
            break;
        }
        default: {
            const auto uploads = zel::ParsePendingUploads(body);
            for (const auto& u : uploads) {
                if (u.bytes.size() > body.size() || u.account.size() != 64) {
                    __builtin_trap();
                }
            }
            break;
        }
        }
    } catch (const zel::GameError&) {
    }
    return 0;
}
