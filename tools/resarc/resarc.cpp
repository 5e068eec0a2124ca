// resarc: the command-line keeper of resource archives (a BASE.dat and BASE.ndx pair).
#include "platform/dos_path.h"
#include "resources/resource_file.h"
#include "resources/resource_tag.h"
#include "tools/common/archive_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The exit codes: 1 for a command that was understood but did not succeed, 2 for a command line of
// the wrong shape. A malformed TAG or ID goes through fail and so exits with 1.
constexpr int failed = 1;
constexpr int misused = 2;

int usage() {
    std::fputs("usage: resarc create BASE\n"
               "       resarc put BASE TAG ID FILE\n"
               "       resarc get BASE TAG ID OUTFILE\n"
               "       resarc list BASE\n",
               stderr);
    return misused;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "resarc: %s\n", message.c_str());
    return failed;
}

// The archive names the DOS way, relative to the working folder, so an
// absolute base becomes a path relative to it.
std::string archiveName(const std::string& base) {
    const std::filesystem::path path(base);
    // The conversion works on the text of the paths alone, so the archive need not exist yet: with
    // /data/work as the working folder, /data/game becomes ../game.
    if (path.is_absolute())
        return path.lexically_relative(std::filesystem::current_path()).string();
    return base;
}

bool archiveExists(const std::string& base) {
    // Only the .dat half is looked for; a .ndx standing alone does not count as an archive.
    return std::filesystem::exists(platform::hostPath(archiveName(base) + ".dat"));
}

bool parseTag(const std::string& text, std::string& tag) {
    // Any four bytes will do, in either case; tag is left as it was when the length is wrong.
    if (text.size() != 4)
        return false;
    tag = text;
    return true;
}

bool parseId(const std::string& text, uint16_t& id) {
    // Letting through only one to five digits keeps signs and spaces out and means stoul can
    // neither throw nor overflow. 70000 passes here and fails the range test below; 00042 is
    // accepted as 42.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    const unsigned long value = std::stoul(text);
    if (value > 0xffff)
        return false;
    id = static_cast<uint16_t>(value);
    return true;
}

int create(const std::string& base) {
    // Opening for writing is what makes the new pair, so an archive already there has to be
    // refused before the constructor runs.
    if (archiveExists(base))
        return fail(base + ".dat already exists");
    ResourceFile archive(archiveName(base), ArchiveAccess::writable);
    if (!archive.isOpen() || !archive.index || archive.index->handle < 0)
        return fail("cannot create " + base);
    return 0;
}

int put(const std::string& base, const std::string& tag, uint16_t id, const std::string& fileName) {
    // A record of no bytes could not be told from an absent one: an empty file is refused.
    const std::optional<std::vector<uint8_t>> read = tools_common::readInputFile("resarc", fileName);
    if (!read)
        return failed;
    const std::vector<uint8_t>& bytes = *read;
    // Within this limit the cast to uint32_t below loses nothing, and get can compare the size
    // with the signed count that read returns.
    if (bytes.size() > INT32_MAX)
        return fail(fileName + " is too large for an archive");
    // A writable open would create a missing archive, as create relies on, so a mistyped BASE is
    // stopped here.
    if (!archiveExists(base))
        return fail("no archive " + base);
    ResourceFile archive(archiveName(base), ArchiveAccess::writable);
    if (!tools_common::archiveIsWhole("resarc", archive, base))
        return failed;
    // A type is added the first time its tag is used; a negative answer from findType means the
    // archive does not have it yet.
    if (archive.findType(tag.c_str()) < 0 && archive.addType(tag.c_str()) < 0)
        return fail(base + " has no room for the type " + tag);
    if (archive.writeRecordByTag(id, bytes.data(), static_cast<uint32_t>(bytes.size()), tag.c_str(),
                                 WriteMode::replaceExisting, 0) < 0)
        return fail("cannot write " + tag + " " + std::to_string(id) + " into " + base);
    return 0;
}

int get(const std::string& base, const std::string& tag, uint16_t id, const std::string& fileName) {
    ResourceFile archive(archiveName(base), ArchiveAccess::readOnly);
    if (!tools_common::archiveIsWhole("resarc", archive, base))
        return failed;
    // This call does two jobs: it gives the record's size, with 0 for none, and it selects the
    // record that read then takes, since read is given no id. Nothing may locate another record in
    // between.
    const uint32_t size = archive.locateByTag(id, tag.c_str());
    if (size == 0)
        return fail("no record " + tag + " " + std::to_string(id) + " in " + base);
    std::vector<char> bytes(size);
    if (archive.read(bytes.data(), size) != static_cast<int32_t>(size))
        return fail("cannot read " + tag + " " + std::to_string(id) + " from " + base);
    // The output is opened only once the record is in memory, so a missing or unreadable record
    // leaves an existing OUTFILE as it was.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test brings out errors that appear only when buffered bytes are flushed,
    // such as a full disk.
    out.close();
    if (!out)
        return fail("cannot write " + fileName);
    return 0;
}

int list(const std::string& base) {
    ResourceFile archive(archiveName(base), ArchiveAccess::readOnly);
    if (!tools_common::archiveIsWhole("resarc", archive, base))
        return failed;
    // Slots are read up to the first empty or invalid tag. Each tag keeps its slot number beside
    // it, because the sort changes the order and the index is still asked by slot.
    std::vector<std::pair<std::string, int32_t>> types;
    for (int32_t slot = 0;
         slot < indexSlotCount && archive.typeTag(slot) != 0 && archive.typeTag(slot) != invalidTag; ++slot)
        types.emplace_back(tagText(archive.typeTag(slot)), slot);
    std::sort(types.begin(), types.end());
    for (const auto& [tag, slot] : types) {
        std::vector<uint16_t> ids;
        // The ids are collected first and located afterwards, so the lines come out in id order
        // whatever order the index visits them in.
        archive.index->visitKeys(slot, [&](uint16_t id, uint32_t) { ids.push_back(id); });
        std::sort(ids.begin(), ids.end());
        for (uint16_t id : ids)
            std::printf("%s %u %u\n", tag.c_str(), id, archive.locate(id, slot));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty())
        return usage();
    const std::string& command = arguments[0];
    std::string tag;
    uint16_t id = 0;
    if (command == "create" && arguments.size() == 2)
        return create(arguments[1]);
    if (command == "list" && arguments.size() == 2)
        return list(arguments[1]);
    // Both commands take the same four operands, so they share the checks. A known command with
    // the wrong number of operands falls through to the usage text.
    if ((command == "put" || command == "get") && arguments.size() == 5) {
        if (!parseTag(arguments[2], tag))
            return fail("a tag has four characters: " + arguments[2]);
        if (!parseId(arguments[3], id))
            return fail("an id is a number from 0 to 65535: " + arguments[3]);
        return command == "put" ? put(arguments[1], tag, id, arguments[4])
                                : get(arguments[1], tag, id, arguments[4]);
    }
    return usage();
}
