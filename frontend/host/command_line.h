// The game thread's arguments, cut from the process's command line.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t gameArgumentLimit = 5;
constexpr int32_t gameArgumentSize = 260; // 259 characters and the zero
constexpr int32_t gameWordLimit = 30;     // words after a quoted first one

struct GameArguments {
    char texts[gameArgumentLimit][gameArgumentSize];
    char* pointers[gameArgumentLimit + 1]; // the filled texts, then null
    int32_t count;
};

// Cuts line (only its first 259 characters count) into at most five
// arguments: a first word in double quotes is taken whole, blanks included;
// every other word runs to the next blank and keeps its first 30 characters.
// An empty line gives "FRONTEND" and "DEBUG". Answers the count.
int32_t splitCommandLine(const char* line, GameArguments& arguments);

// The process's command line: the program's path (in quotes when it holds a
// blank) and its arguments, separated by blanks.
std::string commandLineOf(int argc, char** argv);
