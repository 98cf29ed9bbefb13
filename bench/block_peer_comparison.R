#!/usr/bin/env Rscript
# Times this program's inverse-distance block model against gstat's
# three-dimensional inverse distance on the same 100,000 points and the same
# 200 x 200 x 100 lattice (closest 8 points, power 2), and compares the
# models node by node.
#
# Needs R with the gstat package (installed by hand for the comparison; the
# program neither needs nor links it) and a Release build with
# bin/block_peer_run. Usage: Rscript bench/block_peer_comparison.R BUILD_DIR [WORK_DIR] [krig [NUGGET]]
#
# With "krig": ordinary kriging instead, spherical model of range 150 without
# nugget, the closest 3 points of each octant (gstat: omax = 3, nmax = 24 and
# a search radius beyond the whole block, as this program has none), with
# the nugget given (default 0). This program sets negative kriging weights to
# 0 and rescales the others, so the two differ wherever a weight is negative.
# Measured on the shared machine: 5.5 s on one thread, 3.6 s on all, gstat
# 39.4 s (7.2x); with nugget 120: 5.3 s, 2.1 s, gstat 30.6 s. The models
# still differ at most nodes (up to 2.9 with the nugget) because gstat's
# nmax/omax search picks other neighbours than the 3 closest per octant:
# gstat kriging a node from exactly this program's 24 neighbours gives this
# program's value to float precision (checked on three nodes).
# on 100 x 100 x 50 nodes 10 apart.
suppressPackageStartupMessages(library(gstat))
args <- commandArgs(trailingOnly = TRUE)
build <- args[1]
work <- if (length(args) > 1) args[2] else "/tmp/ov_block_peer"
dir.create(work, showWarnings = FALSE, recursive = TRUE)
run <- file.path(build, "bin", "block_peer_run")

set.seed(11)
n <- 100000
points <- data.frame(x = runif(n, 0, 1000), y = runif(n, 0, 1000), z = runif(n, 0, 500))
points$g <- sin(points$x / 70) * 10 + cos(points$y / 50) * 5 + points$z / 10
csv <- file.path(work, "points.csv")
write.csv(points, csv, row.names = FALSE)
points <- read.csv(csv)  # the values exactly as the program reads them

kriging <- length(args) > 2 && args[3] == "krig"
nugget <- if (length(args) > 3) as.numeric(args[4]) else 0
nodes <- if (kriging) 100 * 100 * 50 else 200 * 200 * 100
ours <- function(parallel) {
  out <- file.path(work, sprintf("model_%d.bin", parallel))
  seconds <- as.numeric(system2(run, c(csv, parallel, out, if (kriging) c("krig", nugget)), stdout = TRUE))
  list(seconds = seconds, values = readBin(out, "numeric", n = nodes, size = 4, endian = "little"))
}
one <- ours(0)
all <- ours(1)

if (kriging) {
  lattice <- expand.grid(x = 5 + 10 * (0:99), y = 5 + 10 * (0:99), z = 5 + 10 * (0:49))
  gstat_seconds <- system.time(
    peer <- krige(g ~ 1, locations = ~ x + y + z, data = points, newdata = lattice,
                  model = vgm(psill = 30, model = "Sph", range = 150, nugget = nugget), nmax = 24, omax = 3, maxdist = 2000,
                  debug.level = 0)
  )[["elapsed"]]
} else {
  lattice <- expand.grid(x = 2.5 + 5 * (0:199), y = 2.5 + 5 * (0:199), z = 2.5 + 5 * (0:99))
  gstat_seconds <- system.time(
    peer <- idw(g ~ 1, locations = ~ x + y + z, data = points, newdata = lattice, nmax = 8, idp = 2, debug.level = 0)
  )[["elapsed"]]
}

cat(sprintf("program, 1 thread:    %8.2f s\n", one$seconds))
cat(sprintf("program, all threads: %8.2f s\n", all$seconds))
cat(sprintf("gstat (3D):           %8.2f s\n", gstat_seconds))
cat(sprintf("gstat / program, 1 thread:    %6.2f\n", gstat_seconds / one$seconds))
cat(sprintf("gstat / program, all threads: %6.2f\n", gstat_seconds / all$seconds))
cat(sprintf("1 thread and all threads identical: %s\n", identical(one$values, all$values)))
difference <- abs(one$values - peer$var1.pred)
cat(sprintf("largest |program - gstat|: %.3g (values %.1f .. %.1f); nodes differing by > 1e-3: %d\n",
            max(difference), min(peer$var1.pred), max(peer$var1.pred), sum(difference > 1e-3)))
