#pragma once
// The SCPI syntax the simulated instrument shares with the panel's automation port (header
// patterns, parameters, answer forms, the standard errors and their queue), under the names
// the simulator's code uses.

#include "scpisyntax/ErrorQueue.h"
#include "scpisyntax/ScpiErrors.h"
#include "scpisyntax/ScpiLine.h"
#include "scpisyntax/ScpiValues.h"

namespace sim {

using scpisyntax::ErrorQueue;
using scpisyntax::formatFixed3;
using scpisyntax::formatSigned;
using scpisyntax::HeaderPattern;
using scpisyntax::NumberKeywords;
using scpisyntax::parseNumberKeyword;
using scpisyntax::parseNumeric;
using scpisyntax::parseOnOff;
using scpisyntax::parseWholeNumber;
using scpisyntax::ScpiError;
using scpisyntax::ScpiErrorCode;
using scpisyntax::ScpiLine;
using scpisyntax::splitScpiLine;

using scpisyntax::kCommandProtected;
using scpisyntax::kDataOutOfRange;
using scpisyntax::kDataTypeError;
using scpisyntax::kIllegalParameterValue;
using scpisyntax::kMissingParameter;
using scpisyntax::kNoError;
using scpisyntax::kParameterNotAllowed;
using scpisyntax::kQueueOverflow;
using scpisyntax::kSettingsConflict;
using scpisyntax::kTooMuchData;
using scpisyntax::kUndefinedHeader;

}  // namespace sim
