#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tools/assetlib/AssetManifest.h"

// The one list of generated assets, loaded once per test program.
const assets::AssetManifest& assetManifest();

// Full path of a generated asset.
std::string generatedPath(const std::string& assetPath);

// Whole file as bytes; empty when missing.
std::string readWholeFile(const std::string& file);
