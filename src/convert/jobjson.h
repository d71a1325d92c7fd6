#pragma once

#include "convert/conversionjob.h"

#include <QJsonObject>

#include <optional>

// A run's job as JSON, whole: read back, it converts as it would have, without the profile,
// the settings or the task list it was built from.
QJsonObject JobToJson(const ConversionJob& job);
// Nothing when the object is no job this program wrote.
std::optional<ConversionJob> JobFromJson(const QJsonObject& object);
