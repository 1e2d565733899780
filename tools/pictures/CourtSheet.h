// The court-card sheet: twelve figures of 30 x 56, jack, queen and king across, clubs,
// diamonds, hearts and spades down.
#pragma once

#include <filesystem>

#include "platform/Surface.h"

constexpr int kCourtWidth = 30;
constexpr int kCourtHeight = 56;

// Paints the sheet from the figure art (court.txt) and the card faces' suit pictures
// (suits.txt). Throws std::runtime_error when the art is missing or malformed.
Surface CourtSheet(const std::filesystem::path& figureArt, const std::filesystem::path& suitArt);
