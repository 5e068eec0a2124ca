// Fuzz target: the host stream parser on arbitrary bytes, with receivers that
// stop the run when any value lies outside the ranges the receiving
// interfaces promise.
#include "core/character_message_sink.h"
#include "core/core_message_sink.h"
#include "core/holdings_message_sink.h"
#include "core/host_call_recorder.h"
#include "core/host_stream_parser.h"
#include "core/map_message_sink.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Kind = HostCallRecorder::Kind;

// Writes to standard error because standard output is sent to /dev/null at start-up. The abort is
// what makes the fuzzer keep the input as a crash.
[[noreturn]] void violated(const char* name, const char* what, long long value) {
    std::fprintf(stderr, "%s: %s out of range (%lld)\n", name, what, value);
    std::abort();
}

// Both ends are inclusive, so callers with an index range pass the count less one.
void expectWithin(const char* name, const char* what, long long value, long long first, long long last) {
    if (value < first || value > last)
        violated(name, what, value);
}

// Each recorded call arrives at record() as a name and tagged arguments. The tag of an argument
// selects its range; rules that span several calls are kept in the counters below.
class RangeCheckingSink : public HostCallRecorder {
  protected:
    void record(const char* name, std::initializer_list<Arg> args) override {
        for (const Arg& arg : args)
            check(name, arg);
        // Runs after the single arguments have passed, so an option count is known to be in 0..8
        // before it becomes the limit for later options.
        checkSequence(name, args);
    }

  private:
    void check(const char* name, const Arg& arg) {
        switch (arg.kind) {
        case Kind::cell:
            expectWithin(name, "cell", arg.value, 0, mapranges::viewCellCount - 1);
            break;
        case Kind::grid:
            expectWithin(name, "grid", arg.value, 0, mapranges::layerGridCount - 1);
            break;
        case Kind::record:
            expectWithin(name, "record", arg.value, 0, mapranges::critterRecordCount - 1);
            break;
        case Kind::movableRecord:
            expectWithin(name, "source record", arg.value, 0, mapranges::movableRecordCount - 1);
            break;
        case Kind::sackSlot:
            expectWithin(name, "slot", arg.value, 0, holdingsranges::sackSlotCount - 1);
            break;
        case Kind::beltSlot:
            expectWithin(name, "slot", arg.value, 0, holdingsranges::beltSlotCount - 1);
            break;
        case Kind::pouchSlot:
            expectWithin(name, "slot", arg.value, 0, holdingsranges::pouchSlotCount - 1);
            break;
        case Kind::lockerSlot:
            expectWithin(name, "slot", arg.value, 0, holdingsranges::lockerSlotCount - 1);
            break;
        case Kind::inventorySlot:
            expectWithin(name, "slot", arg.value, 0, holdingsranges::inventorySlotCount - 1);
            break;
        case Kind::pileNumber:
            expectWithin(name, "pile number", arg.value, 0, holdingsranges::pileNumberCount - 1);
            break;
        case Kind::attribute:
            expectWithin(name, "attribute", arg.value, 0, characterranges::attributeCount - 1);
            break;
        case Kind::effectByte:
            expectWithin(name, "effect byte", arg.value, 0, characterranges::effectByteCount - 1);
            break;
        case Kind::optionCount:
            // This is a count and not an index, so the upper bound itself is allowed: 8 options
            // pass, 9 abort.
            expectWithin(name, "option count", arg.value, 0, characterranges::choiceOptionCount);
            break;
        case Kind::catalogMessage:
            expectWithin(name, "message", arg.value, 0, coreranges::catalogMessageCount - 1);
            break;
        case Kind::ability:
            expectWithin(name, "ability", arg.value, 0, coreranges::abilityCount - 1);
            break;
        case Kind::advisor:
            if (arg.value != 1 && arg.value != 5 && arg.value != 8)
                violated(name, "advisor", arg.value);
            break;
        case Kind::text:
            // One byte of the capacity belongs to the terminator.
            expectWithin(name, "text length", static_cast<long long>(std::strlen(arg.text)), 0,
                         HostStreamParser::textCapacity - 1);
            break;
        case Kind::data:
            checkLightData(name, arg.data, static_cast<int>(arg.value));
            break;
        default:
            break;
        }
    }

    // The size must follow from two counts inside the data: byte 81 counts 4-byte entries, and the
    // byte after those entries counts 6-byte entries. With 2 and 1, the second count is at 82 + 8
    // = 90 and the size must be 83 + 8 + 6 = 97.
    static void checkLightData(const char* name, const uint8_t* data, int size) {
        expectWithin(name, "size", size, mapranges::lightDataMinimum, mapranges::lightDataMaximum);
        const int first = data[81];
        // Must come before the next read: it proves that the second count, at index 82 + 4 *
        // first, lies inside the data.
        expectWithin(name, "size", size, 83 + 4 * first, mapranges::lightDataMaximum);
        const int second = data[82 + 4 * first];
        // Equality is required, so neither missing nor surplus bytes pass.
        if (size != 83 + 4 * first + 6 * second)
            violated(name, "size", size);
    }

    // Calls are recognised by their recorded name, so a name changed in the recorder must change
    // here too, or its check silently stops.
    void checkSequence(const char* name, std::initializer_list<Arg> args) {
        const std::string call = name;
        const Arg* first = args.size() > 0 ? args.begin() : nullptr;
        if (call == "clearShopStock") {
            shopRows = 0;
        } else if (call == "addShopRow") {
            // Counts before comparing: the 13th row since the last clearShopStock passes and the
            // 14th aborts.
            expectWithin(name, "row", ++shopRows, 1, characterranges::shopRowCount);
        } else if (call == "openChoiceDialog") {
            // The option count must stay the first argument of the recorded call.
            choiceOptions = static_cast<int>(first->value);
            optionsAdded = 0;
        } else if (call == "addChoiceOption") {
            // The limit is what the dialog announced, not the general maximum: after a count of 3,
            // a fourth option aborts. Before any dialog is opened the limit is 0, so even one
            // option aborts.
            expectWithin(name, "option", ++optionsAdded, 1, choiceOptions);
        } else if (call == "setCritter" || call == "setName") {
            // setName carries the name as its first argument, setCritter as its last.
            const Arg& text = call == "setName" ? *first : *(args.end() - 1);
            expectWithin(name, "name length", static_cast<long long>(std::strlen(text.text)), 0,
                         characterranges::nameLength);
        } else if (call == "setAdTexts") {
            for (const Arg& text : args)
                expectWithin(name, "text length", static_cast<long long>(std::strlen(text.text)), 0,
                             HostStreamParser::adTextCapacity - 1);
        }
    }

    int shopRows = 0;
    int choiceOptions = 0;
    int optionsAdded = 0;
};

} // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The invalid-field message goes to the standard output.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

// Sink and parser are built anew for each input, so no state carries over and a failing input
// fails again by itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RangeCheckingSink sink;
    // The first byte chooses the answers to the parser's questions.
    if (size > 0) {
        // One byte sets all the answers, so they are not independent of the critter flags, which
        // take it whole. For example 0x15 (1 + 4 + 16) opens pile window 0, makes the last pile
        // number 7, opens the trainer window and gives flags 0x15.
        const uint8_t choice = data[0];
        HostCallRecorder::Answers& answers = sink.answers;
        answers.pileWindowOpen[0] = choice & 1;
        answers.lookPending[1] = choice & 2;
        answers.lastPileNumber = choice & 4 ? 7 : 0;
        answers.corpseSearchRunning = choice & 8;
        answers.trainerWindowOpen = choice & 16;
        answers.bankDialogOpen = choice & 32;
        answers.awaitingFirstRedraw = choice & 64;
        answers.figureValue = choice & 128;
        answers.selectedCritterFlags = choice;
    }
    HostStreamParser parser(sink.sinks());
    // Starts at 1 because byte 0 was used for the answers; an input of one byte or none feeds the
    // parser nothing.
    for (size_t index = 1; index < size; ++index)
        parser.feed(data[index]);
    return 0;
}
