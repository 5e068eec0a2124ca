// The message catalogue: numbered message texts with a colour and a class,
// object names and a second name table, read from the scrambled files of
// ".\data", and the expansion of the host's numbered messages with their
// name slots into the message window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t catalogEntries = 255;
// The one-byte constant the ".enc" files are scrambled with.
constexpr uint8_t messageFileKey = 0x5b;
inline constexpr const char* messageTextFile = ".\\data\\moo.enc";
inline constexpr const char* messageColourFile = ".\\data\\moo.col";
inline constexpr const char* objectNameFile = ".\\data\\ooo.enc";
inline constexpr const char* otherNameFile = ".\\data\\coo.enc";

// The message window as the catalogue writes to it.
class MessageTextSink {
  public:
    virtual ~MessageTextSink() = default;
    virtual void appendChar(char character, uint32_t colour) = 0;
    // Appends without redrawing.
    virtual void appendText(const char* text, uint32_t colour) = 0;
    // Shows what was appended, inside the draw bracket over the whole screen.
    virtual void flush() = 0;
};

// The names of the creatures on the map, by creature record.
class CreatureNames {
  public:
    virtual ~CreatureNames() = default;
    // Records are numbered 0 to count - 1.
    virtual int32_t critterCount() const = 0;
    // The record's name; index is always inside 0 .. count - 1.
    virtual const char* critterName(int32_t index) const = 0;
};

// A table of up to 255 zero-terminated lines held in one buffer.
struct CatalogTable {
    std::vector<char> buffer;
    const char* lines[catalogEntries] = {};
};

// The byte stored in a scrambled file for a plain byte at a position, and back.
inline uint8_t scrambleMessageByte(uint8_t plain, size_t position) {
    return static_cast<uint8_t>(static_cast<uint8_t>(plain + messageFileKey) ^
                                static_cast<uint8_t>(position));
}
inline uint8_t unscrambleMessageByte(uint8_t stored, size_t position) {
    return static_cast<uint8_t>((stored ^ static_cast<uint8_t>(position)) - messageFileKey);
}

class MessageCatalog {
  public:
    // Reads the four files: texts, colours and classes, object names, other names.
    void load();

    // Fills a table from a scrambled file; false (and "Error loading message
    // file" on standard output) when it cannot be read.
    static bool readScrambledFile(const char* dosPath, CatalogTable& table);
    // Splits the plain bytes of the table's buffer into its lines.
    static void splitLines(CatalogTable& table);
    bool readColourFile(const char* dosPath);

    // Selects message n (0..254) for emission.
    void startMessage(int32_t n);
    // Consumes one parameter byte: 1 while more are expected, 0 when done.
    int32_t emitMessage(uint8_t parameter);
    // Lowers the text in place; the index of the equal object name, or 255.
    int32_t findObjectName(char* text) const;
    // Creature record i's name, none outside the table.
    const char* critterName(const CreatureNames* table, int32_t index) const;

    CatalogTable messageTexts;
    uint32_t messageColours[catalogEntries] = {};
    uint8_t messageClasses[catalogEntries] = {};
    CatalogTable objectNames;
    CatalogTable otherNames;

    // The message being emitted.
    uint32_t currentColour = 0;
    uint8_t currentClass = 0;
    const char* position = nullptr;
    const char* startAfterFirst = nullptr;

    // Set by the application; may be null.
    MessageTextSink* messageWindow = nullptr;
    const CreatureNames* creatures = nullptr;

  private:
    bool suppressed() const;
    void appendFiller(const char* text);
};
