// LZSS coding with a binary search tree over the ring, and its decoder.
#include "resources/lzss.h"

#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int32_t ringMask = lzssRingSize - 1;
constexpr uint8_t ringFill = 0x20;
// Items in a group, one flag bit each; a group is at most a flag byte and eight references.
constexpr int32_t groupItems = 8;
constexpr int32_t maxGroupBytes = 1 + 2 * groupItems;
// Reference copies go a word at a time and may write this far past their end.
constexpr int32_t copySpill = 8;

// The ring with its search tree: one node per ring position, and 256 roots
// (one per first byte) past the end of the right links.
class LzssTree {
  public:
    LzssTree() {
        right.fill(none);
        parent.fill(none);
    }

    // The ring is longer by a match minus one so that comparisons never wrap.
    std::array<uint8_t, lzssRingSize + lzssMaxMatch - 1> ring{};
    int32_t matchPosition = 0;
    int32_t matchLength = 0;

    // Enters the string at position into the tree and finds the longest match
    // among the strings already there; an equal string of full length is replaced.
    void insert(int32_t position) {
        const uint8_t* key = &ring[position];
        int32_t node = lzssRingSize + 1 + key[0];
        int32_t comparison = 1;
        right[position] = left[position] = none;
        matchLength = 0;
        for (;;) {
            if (comparison >= 0) {
                if (right[node] == none) {
                    right[node] = position;
                    parent[position] = node;
                    return;
                }
                node = right[node];
            } else {
                if (left[node] == none) {
                    left[node] = position;
                    parent[position] = node;
                    return;
                }
                node = left[node];
            }
            int32_t length = 1;
            for (; length < lzssMaxMatch; ++length) {
                comparison = key[length] - ring[node + length];
                if (comparison != 0)
                    break;
            }
            if (length > matchLength) {
                matchPosition = node;
                matchLength = length;
                if (length >= lzssMaxMatch)
                    break;
            }
        }
        // The new string takes the place of the equal old one.
        parent[position] = parent[node];
        left[position] = left[node];
        right[position] = right[node];
        parent[left[node]] = position;
        parent[right[node]] = position;
        if (right[parent[node]] == node)
            right[parent[node]] = position;
        else
            left[parent[node]] = position;
        parent[node] = none;
    }

    void remove(int32_t position) {
        if (parent[position] == none)
            return;
        int32_t replacement;
        if (right[position] == none) {
            replacement = left[position];
        } else if (left[position] == none) {
            replacement = right[position];
        } else {
            // The rightmost node of the left subtree takes the removed node's place.
            replacement = left[position];
            if (right[replacement] != none) {
                do
                    replacement = right[replacement];
                while (right[replacement] != none);
                right[parent[replacement]] = left[replacement];
                parent[left[replacement]] = parent[replacement];
                left[replacement] = left[position];
                parent[left[position]] = replacement;
            }
            right[replacement] = right[position];
            parent[right[position]] = replacement;
        }
        parent[replacement] = parent[position];
        if (right[parent[position]] == position)
            right[parent[position]] = replacement;
        else
            left[parent[position]] = replacement;
        parent[position] = none;
    }

  private:
    static constexpr int32_t none = lzssRingSize;
    // Index none is a scratch node: links to it may be written but never followed.
    std::array<int32_t, lzssRingSize + 1> left{};
    std::array<int32_t, lzssRingSize + 257> right{};
    std::array<int32_t, lzssRingSize + 1> parent{};
};

// What a ring position holds before anything was written there.
uint8_t initialRingByte(int32_t position) {
    return position < lzssStartPosition ? ringFill : 0;
}

} // namespace

int32_t lzssEncode(const uint8_t* input, uint8_t* output, int32_t inputLength, int32_t outputCapacity) {
    if (inputLength <= 0)
        return 0;
    auto tree = std::make_unique<LzssTree>();
    std::array<uint8_t, maxGroupBytes> group{};
    int32_t groupLength = 1;
    uint32_t mask = 1;
    int32_t codeLength = 0;
    const int32_t limit = inputLength < outputCapacity ? inputLength : outputCapacity;
    auto flushGroup = [&]() {
        if (codeLength + groupLength > limit)
            return false;
        std::memcpy(output + codeLength, group.data(), static_cast<size_t>(groupLength));
        codeLength += groupLength;
        group[0] = 0;
        groupLength = 1;
        mask = 1;
        return true;
    };

    auto& ring = tree->ring;
    std::memset(ring.data(), ringFill, lzssStartPosition);
    int32_t read = 0;
    int32_t removePosition = 0;
    int32_t position = lzssStartPosition;
    int32_t lookahead = 0;
    while (lookahead < lzssMaxMatch && read < inputLength)
        ring[position + lookahead++] = input[read++];
    for (int32_t back = 1; back <= lzssMaxMatch; ++back)
        tree->insert(position - back);
    tree->insert(position);

    do {
        if (tree->matchLength > lookahead)
            tree->matchLength = lookahead;
        if (tree->matchLength <= lzssMatchThreshold) {
            tree->matchLength = 1;
            group[0] = static_cast<uint8_t>(group[0] | mask);
            group[groupLength++] = ring[position];
        } else {
            group[groupLength++] = static_cast<uint8_t>(tree->matchPosition);
            group[groupLength++] = static_cast<uint8_t>(((tree->matchPosition >> 4) & 0xF0) |
                                                        (tree->matchLength - (lzssMatchThreshold + 1)));
        }
        mask <<= 1;
        if (mask == 1u << groupItems && !flushGroup())
            return inputLength + 1;

        const int32_t consumed = tree->matchLength;
        int32_t step = 0;
        for (; step < consumed && read < inputLength; ++step) {
            tree->remove(removePosition);
            const uint8_t byte = input[read++];
            ring[removePosition] = byte;
            // The mirror past the end keeps the comparisons from wrapping.
            if (removePosition < lzssMaxMatch - 1)
                ring[removePosition + lzssRingSize] = byte;
            removePosition = (removePosition + 1) & ringMask;
            position = (position + 1) & ringMask;
            tree->insert(position);
        }
        // Past the end of the input the lookahead drains.
        for (; step < consumed; ++step) {
            tree->remove(removePosition);
            removePosition = (removePosition + 1) & ringMask;
            position = (position + 1) & ringMask;
            if (--lookahead)
                tree->insert(position);
        }
    } while (lookahead > 0);

    if (groupLength > 1 && !flushGroup())
        return inputLength + 1;
    return codeLength;
}

int32_t lzssDecode(const uint8_t* code, uint8_t* output, int32_t codeLength, int32_t outputCapacity) {
    int32_t in = 0;
    int32_t out = 0;
    while (in < codeLength) {
        const uint32_t flags = code[in++];
        // A group of eight literals is a plain copy.
        if (flags == 0xFF && in + groupItems <= codeLength && out + groupItems <= outputCapacity) {
            std::memcpy(output + out, code + in, groupItems);
            in += groupItems;
            out += groupItems;
            continue;
        }
        for (int32_t item = 0; item < groupItems; ++item) {
            if (flags & (1u << item)) {
                if (in >= codeLength || out >= outputCapacity)
                    return out;
                output[out++] = code[in++];
                continue;
            }
            if (in + 1 >= codeLength)
                return out;
            const int32_t position = code[in] | ((code[in + 1] & 0xF0) << 4);
            const int32_t length = (code[in + 1] & 0x0F) + lzssMatchThreshold + 1;
            in += 2;
            // Output byte n sits at ring position lzssStartPosition + n, so the
            // reference is a fixed distance back in the output.
            int32_t distance = (lzssStartPosition + out - position) & ringMask;
            if (distance == 0)
                distance = lzssRingSize;
            if (distance <= out && out + length + copySpill <= outputCapacity) {
                uint8_t* target = output + out;
                const uint8_t* source = target - distance;
                if (distance >= copySpill) {
                    // Each word read lies wholly before the one being written.
                    for (int32_t k = 0; k < length; k += copySpill) {
                        uint64_t word;
                        std::memcpy(&word, source + k, sizeof word);
                        std::memcpy(target + k, &word, sizeof word);
                    }
                } else if (distance == 1) {
                    std::memset(target, *source, static_cast<size_t>(length));
                } else {
                    for (int32_t k = 0; k < length; ++k)
                        target[k] = source[k];
                }
                out += length;
                continue;
            }
            for (int32_t k = 0; k < length; ++k) {
                if (out >= outputCapacity)
                    return out;
                output[out] =
                    distance <= out ? output[out - distance] : initialRingByte((position + k) & ringMask);
                ++out;
            }
        }
    }
    return out;
}
