// The names database and the job list, created with default contents when
// they cannot be opened.
#ifndef VELKORAN_SEED_SEED_H_
#define VELKORAN_SEED_SEED_H_

void EnsureDataFiles();

#endif  // VELKORAN_SEED_SEED_H_
