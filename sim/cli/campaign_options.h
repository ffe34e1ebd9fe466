// The `campaign` subcommand's options.
#pragma once

#include <CLI/CLI.hpp>

#include "sim/campaign/campaign_command.h"

namespace sim {
namespace cli {

CLI::App *add_campaign_command(CLI::App &app, campaign::CampaignOptions &o);

}  // namespace cli
}  // namespace sim
