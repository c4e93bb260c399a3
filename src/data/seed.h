// The names database and the job list, created with default contents when
// they cannot be opened.
#ifndef VELKORAN_DATA_SEED_H_
#define VELKORAN_DATA_SEED_H_

void EnsureDataFiles();

#endif  // VELKORAN_DATA_SEED_H_
