#pragma once

#include <array>
#include <cstdint>

/// The published starting values of the Blowfish subkeys and S-boxes.
extern const std::array<std::uint32_t, 18> kBlowfishInitialP;
extern const std::array<std::array<std::uint32_t, 256>, 4> kBlowfishInitialS;
