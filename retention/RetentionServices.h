#pragma once

// Puts the long-lived retention components (reminders, in-app review) on the "Services" object.
// Call once before the services object is made.
void AddRetentionServices();
