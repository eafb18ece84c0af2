/*
 * Keeps the list of account files awaiting upload in one small file. The file is a header line,
 * then per entry a text head holding the key digest, a one-letter record code and a byte count,
 * then the raw bytes and a newline. ParsePendingUploads reads entries until the first malformed
 * one, WritePendingUploads rebuilds the whole file from a list, and MarkPendingUpload keeps one
 * entry per account and record with the newest last.
 */
#include "account/pending.h"

#include "core/error.h"
#include "core/textfile.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace zel {

namespace {

// First line of the file; a file that does not start with it is not ours and holds nothing.
constexpr std::string_view kHeader = "zelluria pending 1\n";

// RecordLetter and RecordOfLetter must stay inverses: the letter WritePendingUploads writes is the
// one ParsePendingUploads reads back, and an unknown letter ends the list.
char RecordLetter(AccountRecord record) {
    switch (record) {
    case AccountRecord::Deck:
        return 'k';
    case AccountRecord::Inventory:
        return 'i';
    case AccountRecord::Profile:
        break;
    }
    return 'p';
}

bool RecordOfLetter(char letter, AccountRecord& record) {
    switch (letter) {
    case 'p':
        record = AccountRecord::Profile;
        return true;
    case 'k':
        record = AccountRecord::Deck;
        return true;
    case 'i':
        record = AccountRecord::Inventory;
        return true;
    default:
        return false;
    }
}

// Accepts only 64 lowercase hex digits, which is what AccountDigest produces for a 32-byte SHA-256
// digest.
bool IsHexDigest(std::string_view text) {
    if (text.size() != 64) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// The account files are a few hundred bytes; anything far larger is not one of them.
constexpr std::size_t kMaxEntryBytes = 64 * 1024;

} // namespace

std::string AccountDigest(const std::string& key) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(key.data(), static_cast<qsizetype>(key.size())), QCryptographicHash::Sha256)
            .toHex();
    return std::string(digest.constData(), static_cast<std::size_t>(digest.size()));
}

std::vector<PendingUpload> ParsePendingUploads(const std::string& bytes) {
    // Each entry: "<digest> <letter> <size>\n", then exactly <size> bytes, then "\n".
    std::vector<PendingUpload> uploads;
    // Bytes that do not start with the header give an empty list.
    if (!bytes.starts_with(kHeader)) {
        return uploads;
    }
    std::size_t at = kHeader.size();
    while (at < bytes.size()) {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) {
            break;
        }
        const std::string_view head(bytes.data() + at, end - at);
        // The length check comes first so that indexes 64 to 66 exist: digest at 0..63, space at
        // 64, letter at 65, space at 66, size digits from 67.
        if (head.size() < 64 + 4 || head[64] != ' ' || head[66] != ' ' || !IsHexDigest(head.substr(0, 64))) {
            break;
        }
        PendingUpload upload;
        if (!RecordOfLetter(head[65], upload.record)) {
            break;
        }
        std::size_t size = 0;
        bool digits = true;
        for (const char c : head.substr(67)) {
            // Stops as soon as size passes the limit, so a long digit string cannot overflow;
            // "123" builds 1, 12, 123.
            if (c < '0' || c > '9' || size > kMaxEntryBytes) {
                digits = false;
                break;
            }
            size = size * 10 + static_cast<std::size_t>(c - '0');
        }
        if (!digits || head.size() == 67 || size > kMaxEntryBytes) {
            break;
        }
        const std::size_t body = end + 1;
        // The byte just past the body must exist and be '\n': with body 100 and size 5, bytes
        // needs at least 106 bytes and bytes[105] must be '\n'.
        if (body + size >= bytes.size() || bytes[body + size] != '\n') {
            break;
        }
        upload.account.assign(head.substr(0, 64));
        upload.bytes = bytes.substr(body, size);
        uploads.push_back(std::move(upload));
        // The next entry starts after the body's closing newline.
        at = body + size + 1;
    }
    return uploads;
}

std::vector<PendingUpload> ReadPendingUploads(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        return {};
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParsePendingUploads(bytes);
}

void WritePendingUploads(const std::vector<PendingUpload>& uploads, const std::string& fileName) {
    if (uploads.empty()) {
        // The result of remove is ignored, so an empty list with no file present is not an error.
        std::remove(fileName.c_str());
        return;
    }
    std::string content(kHeader);
    for (const PendingUpload& u : uploads) {
        content += u.account;
        content += ' ';
        content += RecordLetter(u.record);
        content += ' ';
        content += std::to_string(u.bytes.size());
        content += '\n';
        content += u.bytes;
        content += '\n';
    }
    WriteFileBytes(fileName, content);
}

void MarkPendingUpload(std::vector<PendingUpload>& uploads, PendingUpload upload) {
    // Dropping the old mark and pushing the new one moves that record to the end of the list.
    std::erase_if(uploads, [&upload](const PendingUpload& u) {
        return u.account == upload.account && u.record == upload.record;
    });
    uploads.push_back(std::move(upload));
}

} // namespace zel
