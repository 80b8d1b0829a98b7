#pragma once

#include "retention/NotificationManager.h"

// Puts the long-lived retention components (reminders, in-app review) on the "Services" object,
// the reminders planned on `schedule`. Call once before the services object is made.
void AddRetentionServices(TypeSchedule schedule = TypeSchedule::Default);
