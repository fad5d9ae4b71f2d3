#pragma once

// Small clips for the tests, made once per test program into a folder of its own.

#include "SyntheticClips.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace vantrel::testing {

struct Clip {
    std::filesystem::path file;
    tools::ClipTruth truth;
};

inline TempDir& clipFolder() {
    static TempDir folder;
    return folder;
}

// The clip of that name, made on first use.
inline const Clip& clip(const std::string& name, const tools::ClipRecipe& recipe) {
    static std::map<std::string, Clip> made;
    if (auto found = made.find(name); found != made.end())
        return found->second;
    const std::filesystem::path file =
        clipFolder().path() / (name + (recipe.codec == tools::ClipCodec::Vp9 ? ".webm" : ".mp4"));
    Clip result{file, tools::makeClip(recipe, file)};
    return made.emplace(name, result).first->second;
}

// A clip whose frames carry their numbers.
inline tools::ClipRecipe numberedRecipe() {
    tools::ClipRecipe recipe;
    recipe.width = 320;
    recipe.height = 192;
    recipe.seconds = 4;
    recipe.frameNumbers = true;
    return recipe;
}

// A task of a few exertions in 12 seconds, small.
inline tools::ClipRecipe taskRecipe() {
    tools::ClipRecipe recipe;
    recipe.width = 320;
    recipe.height = 180;
    recipe.seconds = 12;
    recipe.noise = 5;
    recipe.exertions = {{1.0, 2.2}, {3.5, 4.1}, {5.4, 7.5}, {8.8, 9.6}, {10.6, 11.4}};
    return recipe;
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace vantrel::testing
