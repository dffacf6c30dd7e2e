#pragma once
// Resource numbers of the launcher.
