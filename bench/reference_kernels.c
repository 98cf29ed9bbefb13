/* Plain reference kernels for the peer comparison: inverse distance with
 * exponent 2 from the 16 nearest points, in two and three dimensions, written
 * the simple way (contiguous arrays, a uniform bucket grid searched ring by
 * ring, the 16 nearest kept by insertion into a sorted array, no allocation
 * per node, one thread). They show what straightforward code achieves, so the
 * program's kernels can be measured against them and checked node by node.
 *
 *   reference_kernels idw2d POINTS.csv NX SPACING OUT.bin
 *   reference_kernels idw3d POINTS.csv NX NY NZ SPACING_XY SPACING_Z OUT.bin
 *
 * POINTS.csv: a header line, then "x,y,z" (2D) or "x,y,z,g" (3D) lines.
 * Nodes lie at ((i + 0.5) * spacing, ...); the output is little-endian
 * doubles, x fastest, then y, then z. Prints the seconds the whole run took.
 * Built by bench/peer_comparison.py with "cc -O2"; not part of the program.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define REF_NEAREST 16

typedef struct {
  int count, dims;
  double *xyz; /* dims coordinates per point */
  double *value;
} ref_points;

static double ref_seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static int ref_read_points(const char *name, int dims, ref_points *out) {
  FILE *f = fopen(name, "rb");
  if (!f) return 0;
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  fseek(f, 0, SEEK_SET);
  char *text = malloc((size_t)size + 1);
  if (!text || fread(text, 1, (size_t)size, f) != (size_t)size) {
    fclose(f);
    free(text);
    return 0;
  }
  fclose(f);
  text[size] = 0;
  long lines = 1;
  for (long i = 0; i < size; ++i) lines += text[i] == '\n';
  out->dims = dims;
  out->count = 0;
  out->xyz = malloc(sizeof(double) * (size_t)dims * (size_t)lines);
  out->value = malloc(sizeof(double) * (size_t)lines);
  char *at = text;
  while (*at) {
    char *line_end = strchr(at, '\n');
    if (!line_end) line_end = at + strlen(at);
    double v[4];
    int got = 0;
    char *p = at;
    for (; got <= dims; ++got) {
      char *next;
      v[got] = strtod(p, &next);
      if (next == p || next > line_end) break;
      p = next;
      if (got < dims) {
        if (*p != ',') break;
        ++p;
      }
    }
    if (got == dims + 1) { /* the header and malformed lines do not parse */
      memcpy(out->xyz + (size_t)out->count * dims, v, sizeof(double) * dims);
      out->value[out->count++] = v[dims];
    }
    at = *line_end ? line_end + 1 : line_end;
  }
  free(text);
  return out->count > 0;
}

/* Points sorted into cells: cell c holds points start[c] .. start[c+1]-1 of
 * the reordered arrays. */
typedef struct {
  int dims, n[3];
  double origin[3], size[3];
  int *start;
  double *xyz, *value;
} ref_buckets;

static int ref_cell_of(const ref_buckets *b, int axis, double v) {
  int c = (int)floor((v - b->origin[axis]) / b->size[axis]);
  if (c < 0) return 0;
  if (c >= b->n[axis]) return b->n[axis] - 1;
  return c;
}

static void ref_build_buckets(const ref_points *p, double per_cell, ref_buckets *b) {
  const int dims = p->dims;
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (int a = 0; a < dims; ++a) lo[a] = hi[a] = p->xyz[a];
  for (int i = 0; i < p->count; ++i)
    for (int a = 0; a < dims; ++a) {
      const double v = p->xyz[(size_t)i * dims + a];
      if (v < lo[a]) lo[a] = v;
      if (v > hi[a]) hi[a] = v;
    }
  double volume = 1;
  for (int a = 0; a < dims; ++a) volume *= (hi[a] - lo[a]) > 0 ? hi[a] - lo[a] : 1;
  const double side = pow(volume * per_cell / p->count, 1.0 / dims);
  long cells = 1;
  b->dims = dims;
  for (int a = 0; a < 3; ++a) {
    b->n[a] = 1;
    b->origin[a] = 0;
    b->size[a] = 1;
  }
  for (int a = 0; a < dims; ++a) {
    const double extent = hi[a] - lo[a];
    b->n[a] = extent > 0 ? (int)ceil(extent / side) : 1;
    if (b->n[a] < 1) b->n[a] = 1;
    b->origin[a] = lo[a];
    b->size[a] = extent > 0 ? extent / b->n[a] : 1;
    cells *= b->n[a];
  }
  int *cell = malloc(sizeof(int) * (size_t)p->count);
  b->start = calloc((size_t)cells + 1, sizeof(int));
  for (int i = 0; i < p->count; ++i) {
    long c = 0;
    for (int a = dims - 1; a >= 0; --a) c = c * b->n[a] + ref_cell_of(b, a, p->xyz[(size_t)i * dims + a]);
    cell[i] = (int)c;
    ++b->start[c + 1];
  }
  for (long c = 0; c < cells; ++c) b->start[c + 1] += b->start[c];
  int *fill = malloc(sizeof(int) * (size_t)cells);
  memcpy(fill, b->start, sizeof(int) * (size_t)cells);
  b->xyz = malloc(sizeof(double) * (size_t)dims * (size_t)p->count);
  b->value = malloc(sizeof(double) * (size_t)p->count);
  for (int i = 0; i < p->count; ++i) {
    const int to = fill[cell[i]]++;
    memcpy(b->xyz + (size_t)to * dims, p->xyz + (size_t)i * dims, sizeof(double) * dims);
    b->value[to] = p->value[i];
  }
  free(fill);
  free(cell);
}

/* The nearest points so far, closest first. */
typedef struct {
  int count;
  double d2[REF_NEAREST], value[REF_NEAREST];
} ref_nearest;

static void ref_offer(ref_nearest *k, double d2, double value) {
  if (k->count == REF_NEAREST && d2 >= k->d2[REF_NEAREST - 1]) return;
  int i = k->count < REF_NEAREST ? k->count++ : REF_NEAREST - 1;
  while (i > 0 && k->d2[i - 1] > d2) {
    k->d2[i] = k->d2[i - 1];
    k->value[i] = k->value[i - 1];
    --i;
  }
  k->d2[i] = d2;
  k->value[i] = value;
}

static void ref_scan_cell(const ref_buckets *b, long c, const double *node, ref_nearest *k) {
  const int dims = b->dims;
  for (int i = b->start[c]; i < b->start[c + 1]; ++i) {
    const double *q = b->xyz + (size_t)i * dims;
    double d2 = 0;
    for (int a = 0; a < dims; ++a) d2 += (q[a] - node[a]) * (q[a] - node[a]);
    ref_offer(k, d2, b->value[i]);
  }
}

/* Searches rings of cells around the node's cell until the next ring cannot
 * hold anything nearer than the 16th point found. */
static double ref_idw_node(const ref_buckets *b, const double *node, ref_nearest *k) {
  const int dims = b->dims;
  int home[3] = {0, 0, 0};
  for (int a = 0; a < dims; ++a) home[a] = ref_cell_of(b, a, node[a]);
  int largest = 0;
  for (int a = 0; a < dims; ++a) {
    const int reach = home[a] > b->n[a] - 1 - home[a] ? home[a] : b->n[a] - 1 - home[a];
    if (reach > largest) largest = reach;
  }
  k->count = 0;
  for (int r = 0; r <= largest; ++r) {
    if (r > 0 && k->count == REF_NEAREST) {
      /* Everything in ring r lies outside the box of cells within r - 1. */
      double gap = INFINITY;
      for (int a = 0; a < dims; ++a) {
        const double low = node[a] - (b->origin[a] + (home[a] - r + 1) * b->size[a]);
        const double high = b->origin[a] + (home[a] + r) * b->size[a] - node[a];
        if (home[a] - r >= 0 && low < gap) gap = low; /* a side without cells bounds nothing */
        if (home[a] + r < b->n[a] && high < gap) gap = high;
      }
      if (gap > 0 && gap * gap >= k->d2[REF_NEAREST - 1]) break;
    }
    const int z0 = dims == 3 ? home[2] - r : 0, z1 = dims == 3 ? home[2] + r : 0;
    for (int z = z0; z <= z1; ++z) {
      if (z < 0 || z >= b->n[2]) continue;
      const int z_edge = dims == 3 && (z == home[2] - r || z == home[2] + r);
      for (int y = home[1] - r; y <= home[1] + r; ++y) {
        if (y < 0 || y >= b->n[1]) continue;
        const int y_edge = y == home[1] - r || y == home[1] + r;
        const long row = ((long)z * b->n[1] + y) * b->n[0];
        if (z_edge || y_edge) {
          for (int x = home[0] - r; x <= home[0] + r; ++x)
            if (x >= 0 && x < b->n[0]) ref_scan_cell(b, row + x, node, k);
        } else {
          if (home[0] - r >= 0) ref_scan_cell(b, row + home[0] - r, node, k);
          if (r > 0 && home[0] + r < b->n[0]) ref_scan_cell(b, row + home[0] + r, node, k);
        }
      }
    }
  }
  if (k->count == 0) return -1e27;
  if (k->d2[0] <= 1e-14) return k->value[0]; /* on a point */
  double sum = 0, weights = 0;
  for (int i = 0; i < k->count; ++i) {
    const double w = 1 / k->d2[i];
    sum += w * k->value[i];
    weights += w;
  }
  return sum / weights;
}

static int ref_usage(void) {
  fprintf(stderr,
          "usage: reference_kernels idw2d POINTS.csv NX SPACING OUT.bin\n"
          "       reference_kernels idw3d POINTS.csv NX NY NZ SPACING_XY SPACING_Z OUT.bin\n");
  return 2;
}

int main(int argc, char **argv) {
  const double start = ref_seconds();
  if (argc < 2) return ref_usage();
  const int three = strcmp(argv[1], "idw3d") == 0;
  if (!three && strcmp(argv[1], "idw2d") != 0) return ref_usage();
  if (argc != (three ? 9 : 6)) return ref_usage();
  int n[3];
  double spacing[3];
  const char *out_name;
  if (three) {
    n[0] = atoi(argv[3]), n[1] = atoi(argv[4]), n[2] = atoi(argv[5]);
    spacing[0] = spacing[1] = atof(argv[6]);
    spacing[2] = atof(argv[7]);
    out_name = argv[8];
  } else {
    n[0] = n[1] = atoi(argv[3]);
    n[2] = 1;
    spacing[0] = spacing[1] = atof(argv[4]);
    spacing[2] = 1;
    out_name = argv[5];
  }
  if (n[0] < 1 || n[1] < 1 || n[2] < 1 || !(spacing[0] > 0) || !(spacing[2] > 0)) return ref_usage();
  ref_points points;
  if (!ref_read_points(argv[2], three ? 3 : 2, &points)) {
    fprintf(stderr, "cannot read points from %s\n", argv[2]);
    return 1;
  }
  ref_buckets buckets;
  ref_build_buckets(&points, 2.0, &buckets);
  const size_t nodes = (size_t)n[0] * n[1] * n[2];
  double *grid = malloc(sizeof(double) * nodes);
  if (!grid) return 1;
  ref_nearest nearest;
  size_t at = 0;
  for (int z = 0; z < n[2]; ++z)
    for (int y = 0; y < n[1]; ++y)
      for (int x = 0; x < n[0]; ++x) {
        const double node[3] = {(x + 0.5) * spacing[0], (y + 0.5) * spacing[1], (z + 0.5) * spacing[2]};
        grid[at++] = ref_idw_node(&buckets, node, &nearest);
      }
  FILE *out = fopen(out_name, "wb");
  if (!out || fwrite(grid, sizeof(double), nodes, out) != nodes || fclose(out) != 0) {
    fprintf(stderr, "cannot write %s\n", out_name);
    return 1;
  }
  printf("%.6f\n", ref_seconds() - start);
  return 0;
}
