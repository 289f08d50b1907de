// Bytes as the saved-progress file, and as the file with its write-ahead log: the first four
// bytes say where the file ends and the log begins (a seed made from a real pair keeps that
// split). Opening loads the progress, or moves the file aside and starts fresh, never a
// crash; and whatever opened takes a write and a flush.
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "fuzz_folder.h"
#include "platform/store/progress_file.h"

using namespace crestline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Folder folder("crestline-fuzz-store");
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(folder.path(), ec)) std::filesystem::remove(entry, ec);
    const std::string path = folder / "progress.db";
    std::uint32_t split = 0;
    if (size >= 4) {
        std::memcpy(&split, data, 4);
        data += 4;
        size -= 4;
    }
    // A split past the end means no log at all: the file alone.
    std::size_t fileBytes = split < size ? split : size;
    fuzz::writeFile(path, data, fileBytes);
    if (fileBytes < size) fuzz::writeFile(path + "-wal", data + fileBytes, size - fileBytes);
    SavedProgress store;
    DebugLog log;
    {
        ProgressFile file(path, store, log);
        store.writeInt("Coins", store.readInt("Coins") + 1);
        file.flushNow();
    }
    return 0;
}
