// The names database and the job list, created with their default rows
// (data/default_drivers.h) where nothing of their name is.
#ifndef VELKORAN_DATA_SEED_H_
#define VELKORAN_DATA_SEED_H_

void EnsureDataFiles();

#endif  // VELKORAN_DATA_SEED_H_
