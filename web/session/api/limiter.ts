// At most a fixed number of requests on the wire; the rest wait in arrival order. A slot is held
// until the task settles, so retries, refresh and replay all count as one exchange.

export class RequestLimiter {
  private running = 0;
  private readonly queue: (() => void)[] = [];

  constructor(private readonly max: number) {}

  get active(): number {
    return this.running;
  }

  get waiting(): number {
    return this.queue.length;
  }

  run<T>(task: () => Promise<T>): Promise<T> {
    return new Promise<T>((resolve, reject) => {
      const start = () => {
        this.running += 1;
        let result: Promise<T>;
        try {
          result = task();
        } catch (error) {
          result = Promise.reject(error);
        }
        const settle = () => {
          this.running -= 1;
          this.queue.shift()?.();
        };
        result.then(settle, settle);
        result.then(resolve, reject);
      };
      if (this.running < this.max) start();
      else this.queue.push(start);
    });
  }
}
